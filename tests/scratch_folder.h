#pragma once

#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>

namespace korvalen::test {

// A folder of its own under the temporary folder, taken away with all it
// holds at the end. Standard C++ only, so the same tests run on every system.
class ScratchFolder {
public:
    ScratchFolder() {
        std::random_device random;
        const std::filesystem::path temporary = std::filesystem::temp_directory_path();
        for (int attempt = 0; attempt < 100 && root_.empty(); ++attempt) {
            const std::filesystem::path candidate = temporary / ("korvalen-" + std::to_string(random()));
            std::error_code error;
            if (std::filesystem::create_directory(candidate, error)) root_ = candidate;
        }
        if (root_.empty()) throw std::runtime_error("no temporary folder");
        const std::u8string utf8 = root_.u8string();
        path_.assign(utf8.begin(), utf8.end());
        path_ += static_cast<char>(std::filesystem::path::preferred_separator);
    }
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    // As the program takes a folder: UTF-8, ending in the system's separator.
    const std::string& Path() const { return path_; }
    // relative is UTF-8, its parts separated by '/'.
    std::filesystem::path At(std::string_view relative) const {
        return root_ / std::u8string(relative.begin(), relative.end());
    }
    void Write(std::string_view relative, std::string_view bytes) const {
        std::ofstream file(At(relative), std::ios::binary | std::ios::trunc);
        file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!file) throw std::runtime_error("cannot write " + std::string(relative));
    }
    void MakeFolder(std::string_view relative) const { std::filesystem::create_directories(At(relative)); }

private:
    std::filesystem::path root_;
    std::string path_;
};

}  // namespace korvalen::test
