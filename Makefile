# Two commands for a fresh Debian 12 machine: `make play` and `make test`.
JOBS ?= $(shell nproc)
# The tools below build and run in parallel by it too.
export JOBS

.PHONY: play test deps build bench asan tsan soak fuzz monkey clean web web-serve web-test

# Each target installs only what it needs (tools/install-deps lists the sets); `make deps`
# installs everything.
deps:
	@tools/install-deps all
deps-%:
	@tools/install-deps $*

# The game alone, configured without the tests and benchmarks, so that playing needs none of
# their libraries: `make test` and `make bench` build those.
build: deps-play
	@cmake --preset release -DDUCKYARD_BUILD_TESTS=OFF -DDUCKYARD_BUILD_BENCH=OFF >/dev/null
	@cmake --build --preset release -j $(JOBS) --target duckyard

play: build
	./build/release/duckyard

test: deps-test
	@cmake --preset debug >/dev/null
	@cmake --build --preset debug -j $(JOBS)
	@ctest --preset debug -j $(JOBS)

asan: deps-test
	@cmake --preset asan >/dev/null
	@cmake --build --preset asan -j $(JOBS)
	@ctest --preset asan -j $(JOBS)

tsan: deps-test
	@cmake --preset tsan >/dev/null
	@cmake --build --preset tsan -j $(JOBS)
	@ctest --preset tsan -j $(JOBS)

# The whole story 50 times in one process under AddressSanitizer; SOAK_LAPS=N for a short form.
soak: deps-test
	@tools/soak $(or $(SOAK_LAPS),50)

# Both fuzz targets for FUZZ_SECONDS each (default 300).
fuzz: deps-fuzz
	@tools/fuzz $(or $(FUZZ_SECONDS),300)

# Random taps, drags, second fingers and Back keys on every scene while the story bot plays,
# under AddressSanitizer: MONKEY_SECONDS of game time per scene and seed, MONKEY_SEEDS seeds.
monkey: deps-test
	@tools/monkey $(or $(MONKEY_SECONDS),120) $(or $(MONKEY_SEEDS),3)

bench: deps-test
	@cmake --preset release -DDUCKYARD_BUILD_BENCH=ON >/dev/null
	@cmake --build --preset release -j $(JOBS) --target duckyard_bench
	./build/release/duckyard_bench

# The game as a web page in build/web/ (index.html, duckyard.js, .wasm, .data).
web: deps-web
	@cmake --preset web >/dev/null
	@NODE_PATH=/usr/share/nodejs cmake --build --preset web -j $(JOBS)

# Serves build/web/ on http://127.0.0.1:$(WEB_PORT)/ for a person to open.
WEB_PORT ?= 8080
# Serves the page with the compressed copies the build wrote, as its host should.
web-serve: web
	@echo "Duckyard on http://127.0.0.1:$(WEB_PORT)/  (Ctrl-C ends)"
	@tools/web-serve --port $(WEB_PORT) build/web

# Plays the page in Debian's headless chromium: by touch through Scene 1, then the whole
# story by the bot; screenshots and figures in build/web-test/.
web-test: deps-web-test web
	@tools/web-test

clean:
	rm -rf build
