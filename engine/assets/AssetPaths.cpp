/*
 * Holds one asset folder for the whole process and joins sprite and font paths onto it, without
 * checking that the files exist. Start-up code can pass ExecutableDir's result to Locate and
 * Locate's choice to SetRoot. Paths built before SetRoot keep the old folder.
 */
#include "engine/assets/AssetPaths.h"

#include <filesystem>
#include <system_error>

namespace engine {
namespace {
std::string& Root() {
  static std::string root = "assets";
  return root;
}

// The error_code overload makes a missing or unreadable path count as false instead of throwing.
bool IsFolder(const std::filesystem::path& p) {
  std::error_code ec;
  return std::filesystem::is_directory(p, ec);
}
}  // namespace

// Trailing slashes are dropped, so "data//" becomes "data" and joined paths get one slash; a lone
// "/" stays.
void AssetPaths::SetRoot(std::string folder) {
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  Root() = std::move(folder);
}

const std::string& AssetPaths::root() { return Root(); }

std::string AssetPaths::Locate(const std::string& override, const std::string& executableDir,
                               const std::string& buildTreeFolder) {
  if (!override.empty()) return override;
  if (!executableDir.empty()) {
    std::filesystem::path installed =
        std::filesystem::path(executableDir) / ".." / "share" / "velmaric" / "assets";
    if (IsFolder(installed)) return installed.lexically_normal().string();
  }
  return buildTreeFolder;
}

std::string AssetPaths::ExecutableDir(const char* argv0) {
  std::error_code ec;
  std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec || self.empty()) {
    if (argv0 == nullptr || *argv0 == '\0') return {};
    self = std::filesystem::absolute(argv0, ec);
    if (ec) return {};
  }
  return self.parent_path().string();
}

std::string AssetPaths::Sprite(const std::string& name) {
  return Root() + "/sprites/" + name + ".png";
}

std::string AssetPaths::Font(const std::string& name) { return Root() + "/fonts/" + name + ".ttf"; }

std::string AssetPaths::SpritesFolder() { return Root() + "/sprites"; }

}  // namespace engine
