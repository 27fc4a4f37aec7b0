#include "ui/qt/accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QSlider>

#include "core/catalogue.h"
#include "core/selection.h"
#include "ui/accessible_names.h"
#include "ui/qt/main_window.h"

namespace korvalen::ui::qt {
namespace {

QString Text(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

QString CaptionOf(int model) {
    SelectionState state;
    state.CurrentModel = model;
    return QString::fromStdString(ModelCaption(state));
}

// The model slider: its position as a number, and as the model it chooses,
// which Qt's own slider cannot tell.
class AccessibleModelSlider : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit AccessibleModelSlider(QSlider* slider) : QAccessibleWidget(slider, QAccessible::Slider) {}

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::ValueInterface) return static_cast<QAccessibleValueInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }
    QString text(QAccessible::Text kind) const override {
        // Qt 6.4's AT-SPI bridge carries no value text, so the description
        // tells it too; it is the hint the picture shows.
        if (kind == QAccessible::Value || kind == QAccessible::Description)
            return CaptionOf(Slider()->value());
        return QAccessibleWidget::text(kind);
    }

    QVariant currentValue() const override { return Slider()->value(); }
    void setCurrentValue(const QVariant& value) override { Slider()->setValue(value.toInt()); }
    QVariant maximumValue() const override { return Slider()->maximum(); }
    QVariant minimumValue() const override { return Slider()->minimum(); }
    QVariant minimumStepSize() const override { return Slider()->singleStep(); }

private:
    QSlider* Slider() const { return static_cast<QSlider*>(widget()); }
};

// The picture box and the identifier beside it, drawn on the window's own
// surface: an element of the window's tree with no widget of its own.
class AccessiblePictureBox : public QAccessibleInterface {
public:
    explicit AccessiblePictureBox(TForm1* window) : window_(window) {}

    bool isValid() const override { return !window_.isNull(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return window_ ? window_->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(window_); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text kind) const override {
        if (!window_) return {};
        const int model = window_->State().CurrentModel;
        if (kind == QAccessible::Name) return Text(ModelName(model));
        if (kind == QAccessible::Description) return CaptionOf(model);
        return {};
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        if (!window_) return {};
        // The box from the window's corner, and the identifier beside it.
        const PictureBoxSize box = window_->Pictures().Box();
        const QRect local(0, 0, box.MaxPictureWidth + 1, box.PictureBoxHeight + 1);
        return QRect(window_->mapToGlobal(local.topLeft()), local.size());
    }
    QAccessible::Role role() const override { return QAccessible::Graphic; }
    QAccessible::State state() const override {
        QAccessible::State state;
        state.readOnly = true;
        if (!window_ || !window_->isVisible()) state.invisible = true;
        return state;
    }

private:
    QPointer<TForm1> window_;
};

// The main window: its widgets, and the picture box after them.
class AccessibleMainWindow : public QAccessibleWidget {
public:
    explicit AccessibleMainWindow(TForm1* window) : QAccessibleWidget(window, QAccessible::Window) {}
    ~AccessibleMainWindow() override {
        if (pictureId_) QAccessible::deleteAccessibleInterface(pictureId_);
    }

    int childCount() const override { return QAccessibleWidget::childCount() + 1; }
    QAccessibleInterface* child(int index) const override {
        if (index == QAccessibleWidget::childCount()) return Picture();
        return QAccessibleWidget::child(index);
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        if (pictureId_ && child == QAccessible::accessibleInterface(pictureId_))
            return QAccessibleWidget::childCount();
        return QAccessibleWidget::indexOfChild(child);
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        if (QAccessibleInterface* control = QAccessibleWidget::childAt(x, y)) return control;
        QAccessibleInterface* picture = Picture();
        return picture->rect().contains(x, y) ? picture : nullptr;
    }

    QAccessibleInterface* Picture() const {
        if (!pictureId_) {
            pictureId_ = QAccessible::registerAccessibleInterface(
                new AccessiblePictureBox(static_cast<TForm1*>(widget())));
        }
        return QAccessible::accessibleInterface(pictureId_);
    }
    // Tells the tree's readers the picture box's new name, once per change.
    void AnnounceModel() {
        QAccessibleInterface* picture = Picture();
        const QString name = picture->text(QAccessible::Name);
        if (name == announced_) return;
        announced_ = name;
        QAccessibleEvent renamed(picture, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&renamed);
    }

private:
    mutable QAccessible::Id pictureId_ = 0;
    QString announced_;
};

QAccessibleInterface* Factory(const QString&, QObject* object) {
    if (auto* window = qobject_cast<TForm1*>(object)) return new AccessibleMainWindow(window);
    if (auto* slider = qobject_cast<QSlider*>(object);
        slider && slider->window() && qobject_cast<TForm1*>(slider->window()))
        return new AccessibleModelSlider(slider);
    // A bare frame is a border to Qt, which AT-SPI calls a frame: a window.
    // The window's panel groups controls.
    if (object && object->metaObject() == &QFrame::staticMetaObject)
        return new QAccessibleWidget(static_cast<QFrame*>(object), QAccessible::Grouping);
    return nullptr;
}

}  // namespace

void InstallAccessibleElements() {
    static const bool installed = [] {
        QAccessible::installFactory(Factory);
        return true;
    }();
    static_cast<void>(installed);
}

void NameControls(QWidget& window, const WindowLayout& layout) {
    InstallAccessibleElements();
    for (const ControlLayout& described : layout.Controls) {
        auto* control = window.findChild<QWidget*>(Text(described.Name));
        if (!control) continue;
        const QString name = Text(AccessibleName(layout, described.Name));
        const QString description = Text(AccessibleDescription(described));
        control->setAccessibleName(name);
        if (!description.isEmpty()) control->setAccessibleDescription(description);
        if (auto* box = qobject_cast<QComboBox*>(control)) {
            // Qt on Linux names a combo box by its text and takes the name
            // from a label that is its buddy, as a screen reader does; the
            // label is never shown.
            auto* label = new QLabel(name, box->parentWidget());
            label->setObjectName(box->objectName() + QStringLiteral("Name"));
            label->setBuddy(box);
            label->hide();
            // A screen reader may land on its edit box itself.
            if (box->lineEdit()) box->lineEdit()->setAccessibleName(name);
        }
    }
}

void NameControls(TForm1& window) {
    NameControls(window, MainWindowLayout);
    auto* slider = window.findChild<QSlider*>(QStringLiteral("TrackBar1"));
    QObject::connect(slider, &QSlider::valueChanged, &window, [slider] {
        QAccessibleEvent described(slider, QAccessible::DescriptionChanged);
        QAccessible::updateAccessibility(&described);
    });
    // The buttons' hints change with the choice; whoever moves onto one is
    // told the text it shows now.
    QObject::connect(qApp, &QApplication::focusChanged, &window, [&window](QWidget*, QWidget* now) {
        if (now && now->window() == &window) RefreshAccessibleTexts(window);
    });
    RefreshAccessibleTexts(window);
}

void RefreshAccessibleTexts(TForm1& window) {
    const struct {
        const char* control;
        HintOf hint;
    } described[] = {{"Button1", HintOf::Button1}, {"Button3", HintOf::Button3}};
    for (const auto& row : described) {
        if (auto* control = window.findChild<QWidget*>(QString::fromLatin1(row.control))) {
            const QString now = QString::fromStdString(window.Logic().HintNow(row.hint));
            if (control->accessibleDescription() != now) control->setAccessibleDescription(now);
        }
    }
    if (!QAccessible::isActive()) return;
    // Not this kind where the window's interface was made before the factory.
    if (auto* tree = dynamic_cast<AccessibleMainWindow*>(QAccessible::queryAccessibleInterface(&window)))
        tree->AnnounceModel();
}

}  // namespace korvalen::ui::qt
