#pragma once
// Reading and writing the files the brain tools work on.

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace redoubt::ai {
class Brain;
}

namespace redoubt::app {

/// The whole file, or nothing (with `error` set) when it cannot be read.
std::optional<std::string> ReadTextFile(const std::string& path, std::string& error);
/// Writes the file whole; false (with `error` set) when it cannot.
bool WriteTextFile(const std::string& path, const std::string& text, std::string& error);
/// A stored brain read from `path`; null with the loader's errors (naming the file and the place).
std::shared_ptr<ai::Brain> ReadBrain(const std::string& path, std::vector<std::string>& errors);

}  // namespace redoubt::app
