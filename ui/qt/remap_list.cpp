#include "ui/qt/remap_list.h"

#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <cstring>

#include "ui/qt/text.h"
#include "ui/remap_items.h"

namespace korvalen::ui::qt {
namespace {

// The list, not its edit box, is told of the focus: the box is reached only
// through the list's own handler.
class CaptionStartKeeper : public QObject {
public:
    explicit CaptionStartKeeper(QComboBox* list) : QObject(list), list_(list) {}

    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::FocusOut && list_->lineEdit()) list_->lineEdit()->home(false);
        return false;
    }

private:
    QComboBox* list_;
};

}  // namespace

void ShowCaptionStart(QComboBox& list) {
    QLineEdit* edit = list.lineEdit();
    if (!edit) return;
    // The list sets the edit's text before it reports the new index.
    QObject::connect(&list, &QComboBox::currentIndexChanged, edit, [edit] { edit->home(false); });
    list.installEventFilter(new CaptionStartKeeper(&list));
}

QString RemapCaption(int index) {
    return Text(RemapItemCaption(index));
}

QImage RemapImage(int index) {
    const RemapImagePixels pixels = RemapItemImage(index);
    QImage image(RemapImageSide, RemapImageSide, QImage::Format_ARGB32);
    // Format_ARGB32 holds each pixel as the 0xAARRGGBB the items are given in.
    for (int y = 0; y < RemapImageSide; ++y) {
        std::memcpy(image.scanLine(y), pixels.data() + y * RemapImageSide,
                    RemapImageSide * sizeof(std::uint32_t));
    }
    return image;
}

}  // namespace korvalen::ui::qt
