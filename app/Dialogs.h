#pragma once

#include <QString>
#include <optional>

class QWidget;

namespace kavrin {

// The kinds of message box the window shows. Every box is modal and stays on top.
enum class MessageStyle {
    Notice,             // OK, information icon
    Question,           // Yes/No, question icon, Yes the default
    QuestionDefaultNo,  // Yes/No, question icon, No the default
};

// Everything the window asks of the user or the desktop through a dialog, in one place so that
// tests can answer it.
class Dialogs {
public:
    virtual ~Dialogs() = default;

    // True only when the user chose Yes.
    virtual bool MessageBox(const QString& text, const QString& caption, MessageStyle style) = 0;
    // The chosen path, or an empty string when the dialog was cancelled.
    virtual QString SaveFileName(const QString& title, const QString& filter,
                                 const QString& defaultName) = 0;
    // Opens a file with the desktop's program for it; the result is not examined.
    virtual void OpenFile(const QString& path) = 0;
    // A line of text the user typed, or nothing when the dialog was cancelled.
    virtual std::optional<QString> InputText(const QString& title, const QString& label,
                                             const QString& initial) = 0;
};

// The real dialogs: QMessageBox, QFileDialog and the desktop's file opener.
class QtDialogs : public Dialogs {
public:
    explicit QtDialogs(QWidget* parent) : parent_(parent) {}

    bool MessageBox(const QString& text, const QString& caption, MessageStyle style) override;
    QString SaveFileName(const QString& title, const QString& filter,
                         const QString& defaultName) override;
    void OpenFile(const QString& path) override;
    std::optional<QString> InputText(const QString& title, const QString& label,
                                     const QString& initial) override;

private:
    QWidget* parent_;
};

}  // namespace kavrin
