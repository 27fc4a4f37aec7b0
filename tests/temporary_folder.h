#pragma once

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>

#ifdef _WIN32
#include <random>
#else
#include <stdlib.h>
#endif

namespace korvalen::test {

// A new, empty folder in the system's temporary folder for one test, removed
// with all it holds when the test ends, whatever the test left read-only.
class TemporaryFolder {
public:
    // name: the start of the folder's name, UTF-8; the rest makes it unique.
    explicit TemporaryFolder(std::string_view name = "korvalen-test-") {
        const auto base = std::filesystem::temp_directory_path();
#ifdef _WIN32
        std::random_device random;
        do {
            const std::string unique = std::string(name) + std::to_string(random());
            path_ = base / std::filesystem::path(std::u8string(unique.begin(), unique.end()));
        } while (!std::filesystem::create_directory(path_));
#else
        // mkdtemp's folder is the user's alone, as a test's own files should be.
        std::string pattern = (base / name).string() + "XXXXXX";
        if (!mkdtemp(pattern.data())) throw std::runtime_error("no temporary folder");
        path_ = pattern;
#endif
    }
    ~TemporaryFolder() {
        // A test may leave a folder that cannot be entered, or a file that may
        // not be removed (on Windows, one with the read-only attribute): the
        // owner gets every right back, each folder before the walk enters it.
        namespace fs = std::filesystem;
        std::error_code ignored;
        fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ignored);
        for (auto entry = fs::recursive_directory_iterator(path_, ignored);
             entry != fs::recursive_directory_iterator(); entry.increment(ignored)) {
            if (entry->is_symlink(ignored)) continue;
            fs::permissions(entry->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
        }
        fs::remove_all(path_, ignored);
    }
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::filesystem::path& Path() const {
        return path_;
    }
    // UTF-8, ending in the separator given, as the program's folders are passed.
    std::string Dir(char separator = static_cast<char>(std::filesystem::path::preferred_separator)) const {
        const std::u8string text = separator == '/' ? path_.generic_u8string() : path_.u8string();
        return std::string(text.begin(), text.end()) + separator;
    }

    // relative is UTF-8, its parts separated by '/'.
    std::filesystem::path At(std::string_view relative) const {
        return path_ / std::u8string(relative.begin(), relative.end());
    }
    void Write(std::string_view relative, std::string_view bytes) const {
        std::ofstream file(At(relative), std::ios::binary | std::ios::trunc);
        file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!file) throw std::runtime_error("cannot write " + std::string(relative));
    }
    void MakeFolder(std::string_view relative) const {
        std::filesystem::create_directories(At(relative));
    }

private:
    std::filesystem::path path_;
};

}  // namespace korvalen::test
