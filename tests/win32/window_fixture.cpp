#include "window_fixture.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "ui/win32/text.h"

namespace korvalen::ui::win32::test {
namespace {

void Put(std::string& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

}  // namespace

ProgramFolder::ProgramFolder() : folder_("korvalen-window-"), path_(folder_.Dir()) {}

void ProgramFolder::Write(const std::string& relative, const std::string& bytes) const {
    std::ofstream file(std::filesystem::path(Wide(path_ + relative)), std::ios::binary);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string ProgramFolder::Read(const std::string& relative) const {
    std::ifstream file(std::filesystem::path(Wide(path_ + relative)), std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}

void ProgramFolder::MakeFolder(const std::string& relative) const { CreateDirectoryW(Wide(path_ + relative).c_str(), nullptr); }

std::string BitmapFile(int width, int height, COLORREF colour, COLORREF corner) {
    const int stride = (width * 3 + 3) / 4 * 4;
    std::string out = "BM";
    Put(out, static_cast<std::uint32_t>(54 + stride * height), 4);
    Put(out, 0, 4);
    Put(out, 54, 4);
    Put(out, 40, 4);
    Put(out, static_cast<std::uint32_t>(width), 4);
    Put(out, static_cast<std::uint32_t>(height), 4);
    Put(out, 1, 2);
    Put(out, 24, 2);
    Put(out, 0, 4);
    Put(out, static_cast<std::uint32_t>(stride * height), 4);
    Put(out, 2835, 4);
    Put(out, 2835, 4);
    Put(out, 0, 4);
    Put(out, 0, 4);
    for (int row = 0; row < height; ++row) {  // the first row stored is the bottom one
        for (int x = 0; x < width; ++x) {
            const COLORREF pixel = row == 0 && x == 0 ? corner : colour;
            out += static_cast<char>(GetBValue(pixel));
            out += static_cast<char>(GetGValue(pixel));
            out += static_cast<char>(GetRValue(pixel));
        }
        out.append(static_cast<std::size_t>(stride - width * 3), '\0');
    }
    return out;
}

Messages::Messages() {
    SetMessageObserver([this](const ShownMessage& message) { Shown.push_back(message); });
}
Messages::~Messages() { SetMessageObserver(nullptr); }

void Pump(TForm1& form) {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) break;
        DispatchWindowMessage(form, message);
    }
}

WindowFixture::WindowFixture(const std::string& settings) {
    if (!settings.empty()) folder.Write("Settings.ini", settings);
    WindowEnvironment environment;
    environment.ProgramDir = folder.Path();
    environment.Seed = 7;
    environment.PutOnClipboard = [this](HWND, std::string_view line) {
        if (!clipboardWorks) return false;
        copied.emplace_back(line);
        return true;
    };
    form = std::make_unique<TForm1>(std::move(environment));
    form->Show();
    Pump(*form);
}

WindowFixture::~WindowFixture() {
    form.reset();
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    }
}

}  // namespace korvalen::ui::win32::test
