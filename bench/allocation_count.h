#pragma once

#include <cstdint>

namespace longcalc::bench {

// How many times operator new has been called in this process so far. The program that links
// allocation_count.cpp counts every allocation made through new, std::string and the containers.
std::uint64_t Allocations();

}  // namespace longcalc::bench
