#pragma once
#include <atomic>

// Every heap allocation of the benchmark process, so a steady frame can show it makes none.
extern std::atomic<long> gAllocs;
