#pragma once

#include <string>

namespace engine {

// Where the built assets are: the folder holding sprites/ (PNG files and sprites.json) and
// fonts/ (latin.ttf, cjk.ttf). The programs pick it once at start-up with Locate and SetRoot.
class AssetPaths {
 public:
  static void SetRoot(std::string folder);
  static const std::string& root();

  // The asset folder to use, first of: the override (a command-line option), the installed tree
  // `<executableDir>/../share/velmaric/assets` when it exists, the build tree's folder (the
  // VELMARIC_ASSETS_DIR compile definition the programs get from cmake/Assets.cmake). With none
  // existing it still returns the build tree's folder, so the first load names what is missing.
  static std::string Locate(const std::string& override, const std::string& executableDir,
                            const std::string& buildTreeFolder);
  // The folder of the running program: /proc/self/exe where there is one, else argv[0]'s folder.
  static std::string ExecutableDir(const char* argv0);

  // root/sprites/<name>.png, root/fonts/<name>.ttf
  static std::string Sprite(const std::string& name);
  static std::string Font(const std::string& name);
  static std::string SpritesFolder();
};

}  // namespace engine
