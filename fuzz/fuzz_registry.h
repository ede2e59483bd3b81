// The fuzz targets and seed makers linked into the corpus tool, by name.
#pragma once

#include <map>
#include <string>

#include "fuzz/fuzz_target.h"

namespace quenda::fuzz {

std::map<std::string, Entry>& Entries();
std::map<std::string, SeedMaker>& SeedMakers();

}  // namespace quenda::fuzz
