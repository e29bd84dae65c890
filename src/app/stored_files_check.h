#pragma once
// A read-only check of every file the program keeps in its configuration folder: each
// one is valid, missing or damaged (with the reason). Nothing is changed.

#include <filesystem>
#include <string>
#include <vector>

namespace r36 {

enum class StoredFileState { VALID, MISSING, DAMAGED };

struct StoredFileCheck {
  std::string Name;  // file name within the folder
  StoredFileState State;
  std::string Detail;  // what is wrong; empty when valid or missing
};

std::vector<StoredFileCheck> CheckStoredFiles(const std::filesystem::path& configFolder);

const char* StoredFileStateName(StoredFileState state);

}  // namespace r36
