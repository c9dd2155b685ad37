// SPDX-License-Identifier: GPL-3.0-or-later
#include "user_dialogs.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QMessageBox>
#include <QSpacerItem>
#include <QStringList>

#include <algorithm>

namespace korvane {

namespace {

// "Text (.txt)|*.txt" becomes Qt's "Text (.txt) (*.txt)".
QString QtFilter(const QString& filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList filters;
    // Parts are taken in pairs of name and pattern, and a last name without a pattern is dropped.
    // "Text (.txt)|*.txt|All|*" has four parts and gives "Text (.txt) (*.txt);;All (*)".
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
        filters << parts[i] + QLatin1String(" (") + parts[i + 1] + QLatin1Char(')');
    return filters.join(QLatin1String(";;"));
}

// A box as narrow as a short message would cut its own caption under a
// window manager's title bar ("K… e" for "Korvane"): it is made wide
// enough for the caption beside the title bar's buttons.
void KeepCaptionVisible(QMessageBox& box)
{
    QFont title = box.font();
    title.setBold(true);  // title bars mostly are
    const QFontMetrics metrics(title);
    constexpr int kTitleBarButtons = 3;
    // Each button, and two more for slack, is allowed a width of twice the font's height. With
    // metrics 16 pixels high and a caption 60 wide, that is 60 + 5 * 2 * 16 = 220 pixels.
    const int width = metrics.horizontalAdvance(box.windowTitle()) + (kTitleBarButtons + 2) * 2 * metrics.height();
    // The box's own layout settles its size, so the width is held by an empty row of no height
    // across all its columns. With a layout of another kind the box keeps its usual width.
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
        grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(), 0, 1,
                      grid->columnCount());
}

int Ask(QMessageBox::StandardButtons buttons, const QString& text, const QString& detail = QString())
{
    QMessageBox box(QMessageBox::NoIcon, QApplication::applicationName(), text, buttons,
                    QApplication::activeWindow());
    // The detail goes in before the spacer, which is then added below the rows the finished box
    // has.
    box.setInformativeText(detail);
    KeepCaptionVisible(box);
    return box.exec();
}

}  // namespace

void QtUserDialogs::Message(const QString& text, const QString& detail) { Ask(QMessageBox::Ok, text, detail); }

bool QtUserDialogs::AskYesNo(const QString& text)
{
    // Closing the box or pressing Escape counts as No, since Qt takes the one button with the No
    // role as the way out.
    return Ask(QMessageBox::Yes | QMessageBox::No, text) == QMessageBox::Yes;
}

std::optional<QString> QtUserDialogs::OpenFile(const QString& filter, const QString& initDir, const QString& title)
{
    const QString file = QFileDialog::getOpenFileName(QApplication::activeWindow(), title, initDir, QtFilter(filter));
    // A cancelled dialog gives an empty name.
    if (file.isEmpty())
        return std::nullopt;
    return file;
}

std::optional<SaveChoice> QtUserDialogs::SaveFile(const QStringList& filters, const QString& initialFile,
                                                 const QString& title)
{
    QFileDialog dialog(QApplication::activeWindow(), title);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilters(filters);
    // value(0) gives an empty string where the list is empty, so no filters at all is allowed
    // here.
    dialog.selectNameFilter(filters.value(0));
    // The filter chosen puts its first suffix on the name offered
    // (basin.txt became basin.basin): the file is named once it is chosen.
    dialog.selectFile(initialFile);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().value(0).isEmpty())
        return std::nullopt;
    // The filter is told by its place in `filters`. One not found there gives -1, which is raised
    // to 0, the first.
    return SaveChoice{dialog.selectedFiles().value(0),
                      static_cast<int>(std::max<qsizetype>(filters.indexOf(dialog.selectedNameFilter()), 0))};
}

// The numbers come back in the order of the request's fields, or nothing when the dialog is
// cancelled.
std::optional<std::vector<int>> QtUserDialogs::AskNumbers(const NumbersRequest& request)
{
    QDialog dialog(QApplication::activeWindow());
    dialog.setWindowTitle(request.title);
    auto* form = new QFormLayout(&dialog);
    form->addRow(new QLabel(request.heading, &dialog));
    std::vector<QSpinBox*> boxes;
    for (const auto& [label, value] : request.fields) {
        auto* spin = new QSpinBox(&dialog);
        // The range must come before the value: a new spin box stops at 99, so 250 set first would
        // be cut to 99. A value above `largest` is cut to it.
        spin->setRange(0, request.largest);
        spin->setValue(value);
        spin->setAccessibleName(label);
        form->addRow(label, spin);
        boxes.push_back(spin);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    if (!request.fillName.isEmpty()) {
        // The action role neither accepts nor rejects, so the dialog stays open and the numbers
        // filled in can still be edited.
        QPushButton* fill = buttons->addButton(request.fillName, QDialogButtonBox::ActionRole);
        fill->setEnabled(request.fill.has_value());
        if (!request.fill)
            fill->setToolTip(request.noFill);
        // The captures by reference hold because the dialog runs and ends within this call. `fill`
        // is read unchecked, as the button is disabled without it. Two numbers for three boxes set
        // the first two and leave the third.
        QObject::connect(fill, &QPushButton::clicked, &dialog, [&] {
            for (std::size_t i = 0; i < boxes.size() && i < request.fill->size(); ++i)
                boxes[i]->setValue((*request.fill)[i]);
        });
    }
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    form->addRow(buttons);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    std::vector<int> values;
    for (const QSpinBox* box : boxes)
        values.push_back(box->value());
    return values;
}

// A field with choices is shown as a list, one without as a line of text.
std::optional<std::vector<FormField>> QtUserDialogs::AskFields(const FieldsRequest& request)
{
    QDialog dialog(QApplication::activeWindow());
    dialog.setWindowTitle(request.title);
    auto* form = new QFormLayout(&dialog);
    if (!request.heading.isEmpty()) {
        auto* heading = new QLabel(request.heading, &dialog);
        heading->setWordWrap(true);
        form->addRow(heading);
    }
    // One editor for each field, in the same order, so that an index serves for both when the
    // answers are read.
    std::vector<QWidget*> editors;
    for (const FormField& field : request.fields) {
        QWidget* editor = nullptr;
        if (field.choices.isEmpty()) {
            auto* line = new QLineEdit(field.text, &dialog);
            editor = line;
        } else {
            auto* list = new QComboBox(&dialog);
            list->addItems(field.choices);
            // The index is set once the items are in, as an empty list has nothing to select.
            list->setCurrentIndex(field.choice);
            editor = list;
        }
        editor->setAccessibleName(field.label);
        form->addRow(field.label, editor);
        editors.push_back(editor);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    form->addRow(buttons);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    // The answer starts as a copy, so labels and choices come back as given and only the text or
    // the chosen index is replaced.
    std::vector<FormField> answer = request.fields;
    for (std::size_t i = 0; i < answer.size(); ++i) {
        if (auto* line = qobject_cast<QLineEdit*>(editors[i]))
            answer[i].text = line->text();
        else if (auto* list = qobject_cast<QComboBox*>(editors[i]))
            answer[i].choice = list->currentIndex();
    }
    return answer;
}

}  // namespace korvane
