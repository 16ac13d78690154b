# Two commands for a fresh Debian 12 machine: `make play` and `make test`.
JOBS ?= $(shell nproc)

.PHONY: play test deps build bench asan tsan soak clean

deps:
	@tools/install-deps

# The game alone: tests and benchmarks are built by `make test` and `make bench`.
build: deps
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j $(JOBS) --target duckyard

play: build
	./build/release/duckyard

test: deps
	@cmake --preset debug >/dev/null
	@cmake --build --preset debug -j $(JOBS)
	@ctest --preset debug -j $(JOBS)

asan: deps
	@cmake --preset asan >/dev/null
	@cmake --build --preset asan -j $(JOBS)
	@ctest --preset asan -j $(JOBS)

tsan: deps
	@cmake --preset tsan >/dev/null
	@cmake --build --preset tsan -j $(JOBS)
	@ctest --preset tsan -j $(JOBS)

# The whole story 50 times in one process under AddressSanitizer; SOAK_LAPS=N for a short form.
soak: deps
	@tools/soak $(or $(SOAK_LAPS),50)

bench: deps
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j $(JOBS) --target duckyard_bench
	./build/release/duckyard_bench

clean:
	rm -rf build
