/*
 * Carries text between disk and memory for the brain tools. Reading goes through one function,
 * which the brain loader calls before handing the text to the parser, so a file that cannot be
 * opened and one that cannot be parsed both reach the caller as error text.
 */
#include "app/brain_files.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "graph_ai/brain_asset.h"

namespace redoubt::app {

std::optional<std::string> ReadTextFile(const std::string& path, std::string& error) {
  std::error_code ec;
  // On Linux a folder can open as a stream and fail only when read, so it is ruled out first.
  if (std::filesystem::is_directory(path, ec)) {
    error = path + ": is a folder, not a file";
    return std::nullopt;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = path + ": cannot be read";
    return std::nullopt;
  }
  std::ostringstream text;
  text << in.rdbuf();
  // An empty file gives an empty string, not nullopt.
  return text.str();
}

bool WriteTextFile(const std::string& path, const std::string& text, std::string& error) {
  // Written beside and moved into place, so a failed write never leaves half a file.
  const std::string temporary = path + ".part";
  {
    // The inner block closes the stream before the rename.
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (!out || !(out << text) || !out.flush()) {
      error = path + ": cannot be written";
      return false;
    }
  }
  std::error_code ec;
  std::filesystem::rename(temporary, path, ec);
  if (ec) {
    std::filesystem::remove(temporary, ec);
    error = path + ": cannot be written";
    return false;
  }
  return true;
}

std::shared_ptr<ai::Brain> ReadBrain(const std::string& path, std::vector<std::string>& errors) {
  std::string error;
  const std::optional<std::string> text = ReadTextFile(path, error);
  if (!text) {
    errors.push_back(error);
    return nullptr;
  }
  std::vector<std::string> warnings;
  // The file name without folder and extension names the brain: "ai/guard.json" gives "guard".
  const std::string name = std::filesystem::path(path).stem().string();
  std::shared_ptr<ai::Brain> brain = ai::Brains::Parse(name, *text, path, &errors, &warnings);
  return brain;
}

}  // namespace redoubt::app
