// SPDX-License-Identifier: GPL-3.0-or-later
// Layout and start-up of the main window.
#include "form_korvane.h"

#include <algorithm>

#include <QDir>
#include <QFontMetrics>
#include <QIcon>
#include <QScrollBar>
#include <QStyle>

#include "column_ends.h"
#include "fixed_pitch_font.h"
#include "file_detail.h"
#include "copy_aside.h"
#include "handler_trap.h"
#include "messages.h"
#include "translated.h"
#include "report_tables.h"
#include "settings_file.h"
#include "table_export.h"
#include "text_conversion.h"
#include "twips.h"

namespace korvane {

namespace {

// Red and blue for markers 1 and 2, their text boxes a lighter tint of the same.
const QColor kRed(0xFF, 0x00, 0x00);
const QColor kBlue(0x00, 0x00, 0xFF);
const QColor kLightRed(0xFF, 0xC0, 0xC0);
const QColor kLightCyan(0xC0, 0xFF, 0xFF);

// The icon theme is asked first and the style's own pixmap stands in where the theme lacks the
// name. The parent owns the button and must not be null, since its style supplies the fallback.
QPushButton* PictureButton(QWidget* parent, const char* themeIcon, QStyle::StandardPixmap fallback)
{
    auto* button = new QPushButton(parent);
    button->setIcon(QIcon::fromTheme(QLatin1String(themeIcon), parent->style()->standardIcon(fallback)));
    button->setIconSize(QSize(16, 16));
    return button;
}

}  // namespace

// Controls and their connections are complete when the constructor ends, but the markers, headings
// and settings wait for Form_Load. The forms, records and dialogs are held by reference, so they
// must outlive the window.
Form_Korvane::Form_Korvane(FormCollection& forms, DepthRecords& depthRecords, UserDialogs& dialogs, AppFacts facts)
    : Form(forms, 10530, 8970), forms_(forms), depthRecords_(depthRecords), dialogs_(dialogs), facts_(std::move(facts))
{
    // Stands in until LoadWindow puts the title and version in its place.
    SetCaption(ToText(tr("Korvane")));
    BuildControls();
}

void Form_Korvane::BuildControls()
{
    const QFont reportFont = FixedPitchFont(9);
    // A handler that can fail ends in its message, never in Qt's event loop.
    const auto trapped = [this](const char16_t* message, auto handler) {
        return [this, message, handler](auto... args) {
            RunTrapped(dialogs_, Translated(message), [&] { handler(args...); });
        };
    };
    const auto name = [](QWidget* widget, const char* objectName, const QString& accessible) {
        widget->setObjectName(QLatin1String(objectName));
        widget->setAccessibleName(accessible);
    };

    TextRuler = new MultiLineTextBox(this);
    PlaceInTwips(*TextRuler, 180, 540, 10155, 495);
    TextRuler->setFont(reportFont);
    TextRuler->setFrameShape(QFrame::NoFrame);
    TextRuler->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    TextRuler->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    TextRuler->document()->setDocumentMargin(0);
    TextRuler->setBackgroundVisible(false);
    QPalette buttonFace = TextRuler->palette();
    buttonFace.setColor(QPalette::Base, buttonFace.color(QPalette::Button));
    TextRuler->setPalette(buttonFace);
    name(TextRuler, "TextRuler", tr("Ruler"));

    TextEdit = new MultiLineTextBox(this);
    PlaceInTwips(*TextEdit, 120, 960, 10275, 3375);
    TextEdit->setFont(reportFont);
    TextEdit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    name(TextEdit, "TextEdit", tr("Report"));

    // The ruler's digits stand over the character cells of the report lines,
    // also when the box is scrolled sideways.
    TextRuler->move(static_cast<int>(TextEdit->TextLeftInParent() - TextRuler->frameWidth()), TextRuler->y());
    TextRuler->FollowHorizontalScroll(*TextEdit->horizontalScrollBar());

    Label1 = new QLabel(tr("End Column 1"), this);
    PlaceInTwips(*Label1, 1380, 4500, 1395, 255);
    Label2 = new QLabel(tr("End Column 2"), this);
    PlaceInTwips(*Label2, 4500, 4500, 1035, 255);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label2->setObjectName(QStringLiteral("Label2"));
    const struct {
        int barLeft;
        QColor bar, box;
        int boxLeft, scrollLeft;
    } markers[2] = {{240, kRed, kLightRed, 2460, 3300}, {420, kBlue, kLightCyan, 5580, 6420}};
    for (int i = 1; i <= 2; ++i) {
        const auto& m = markers[i - 1];
        auto* bar = frameCol_[static_cast<std::size_t>(i - 1)] = new ColourBar(this, m.bar);
        PlaceInTwips(*bar, m.barLeft, 900, 30, 3435);
        bar->setObjectName(QStringLiteral("FrameCol(%1)").arg(i));
        bar->setAccessibleName(tr("Marker %1").arg(i));

        auto* box = textCol_[static_cast<std::size_t>(i - 1)] = new TextBox(this);
        PlaceInTwips(*box, m.boxLeft, 4440, 795, 315);
        box->SetBackColor(m.box);
        box->setAlignment(Qt::AlignCenter);
        box->setObjectName(QStringLiteral("TextCol(%1)").arg(i));
        box->setAccessibleName(tr("End Column %1").arg(i));

        auto* scroll = hScrollCol_[static_cast<std::size_t>(i - 1)] = new HScrollBar(this, 0, kLargestColumnEnd, 1);
        PlaceInTwips(*scroll, m.scrollLeft, 4500, 495, 255);
        scroll->setObjectName(QStringLiteral("HScrollCol(%1)").arg(i));
        scroll->setAccessibleName(tr("End Column %1 scroll bar").arg(i));

        connect(scroll, &HScrollBar::Change, this,
                trapped(kColumnEndErrorMessage, [this, i] { HScrollCol_Change(i); }), Qt::DirectConnection);
        connect(box, &TextBox::Change, this, trapped(kColumnEndErrorMessage, [this, i] { TextCol_Change(i); }),
                Qt::DirectConnection);
        // After the marker handlers, so the preview shows the column ends they left.
        connect(scroll, &HScrollBar::Change, this, [this] { UpdateCutPreview(); }, Qt::DirectConnection);
        connect(box, &TextBox::Change, this, [this] { UpdateCutPreview(); }, Qt::DirectConnection);

        connect(box, &TextBox::Step, this,
                trapped(kColumnEndErrorMessage, [this, i](int delta) { TextCol_Step(i, delta); }));
        connect(bar, &ColourBar::DragStarted, this, [this, i] { FrameCol_DragStarted(i); });
        connect(bar, &ColourBar::Dragged, this,
                trapped(kColumnEndErrorMessage, [this, i](double x) { FrameCol_Dragged(i, x); }));
        connect(bar, &ColourBar::DragCancelled, this,
                trapped(kColumnEndErrorMessage, [this, i] { FrameCol_DragCancelled(i); }));
    }
    // The labels' places were made for a small dialog font; keep the text
    // clear of the column boxes beside them, but never below 8 points,
    // under which Windows' dialog font loses strokes at 96 dpi. A label
    // whose text would reach its box moves to the left, away from it.
    constexpr double kSmallestLabelPoints = 8.0;
    constexpr int kGapBeforeBox = 3;  // pixels
    for (int i = 1; i <= 2; ++i) {
        QLabel* label = i == 1 ? Label1 : Label2;
        QFont small = label->font();
        small.setPointSizeF(std::max(small.pointSizeF() * 0.85, kSmallestLabelPoints));
        label->setFont(small);
        const int needed = QFontMetrics(small).horizontalAdvance(label->text());
        const int room = TextCol(i).x() - kGapBeforeBox - label->x();
        if (needed > room)
            label->setGeometry(label->geometry().translated(room - needed, 0));
        label->resize(std::max(label->width(), needed), label->height());
    }

    connect(TextRuler, &MultiLineTextBox::Pressed, this,
            trapped(kColumnEndErrorMessage, [this](double x) { TextRuler_Pressed(x); }));
    connect(TextRuler, &MultiLineTextBox::PressedMove, this,
            trapped(kColumnEndErrorMessage, [this](double x) { TextRuler_PressedMove(x); }));
    TextRuler->viewport()->setCursor(Qt::SplitHCursor);
    // The report box lays its text area out only once it is shown or
    // resized; the bars are placed again on it then.
    connect(TextEdit->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { ReplaceBars(); });
    connect(TextEdit, &MultiLineTextBox::Resized, this, [this] { ReplaceBars(); });

    ComOpen = PictureButton(this, "document-open", QStyle::SP_DialogOpenButton);
    PlaceInTwips(*ComOpen, 60, 60, 375, 375);
    name(ComOpen, "ComOpen", tr("Open report"));
    ComSaveSettings = PictureButton(this, "document-save", QStyle::SP_DialogSaveButton);
    PlaceInTwips(*ComSaveSettings, 9900, 60, 375, 375);
    name(ComSaveSettings, "ComSaveSettings", tr("Save column settings"));

    ComFillGrid = new QPushButton(tr("Fill Grid"), this);
    PlaceInTwips(*ComFillGrid, 1620, 4920, 2115, 375);
    ComFillGrid->setObjectName(QStringLiteral("ComFillGrid"));

    MSFlexGrid1 = new Grid(this);
    MSFlexGrid1->SetCopiedText(AppendSpreadsheetCell);
    MSFlexGrid1->SetCopyRunner([this](const CellCopy& copy) { return CopyAside(*this, longWorkTiming_, copy); });
    PlaceInTwips(*MSFlexGrid1, 120, 5340, 8895, 3495);
    MSFlexGrid1->setFont(reportFont);
    name(MSFlexGrid1, "MSFlexGrid1", tr("Records"));

    Com_Calculate = new QPushButton(tr("Calculate"), this);
    PlaceInTwips(*Com_Calculate, 9300, 6660, 1035, 375);
    Com_Calculate->setObjectName(QStringLiteral("Com_Calculate"));

    ComExport = new QPushButton(tr("Export\u2026"), this);
    PlaceInTwips(*ComExport, 9300, 7140, 1035, 375);
    name(ComExport, "ComExport", tr("Export"));

    ComSuggest = new QPushButton(tr("Suggest"), this);
    PlaceInTwips(*ComSuggest, 3900, 4920, 1215, 375);
    name(ComSuggest, "ComSuggest", tr("Suggest column ends"));

    // Stacking, bottom to top: the bars lie over the report text, which
    // overlaps the lowest part of the ruler.
    for (QWidget* w : std::initializer_list<QWidget*>{Label1, Label2, TextRuler, TextEdit, MSFlexGrid1, &FrameCol(1),
                                                      &TextCol(1), &HScrollCol(1), &FrameCol(2), &HScrollCol(2),
                                                      &TextCol(2), ComFillGrid, ComSuggest, ComOpen, ComSaveSettings,
                                                      Com_Calculate, ComExport})
        w->raise();

    QWidget* focusOrder[] = {MSFlexGrid1, TextEdit, &TextCol(1), &HScrollCol(1), &HScrollCol(2), &TextCol(2),
                             TextRuler, ComFillGrid, ComSuggest, ComOpen, ComSaveSettings, Com_Calculate, ComExport};
    for (std::size_t k = 0; k + 1 < std::size(focusOrder); ++k)
        setTabOrder(focusOrder[k], focusOrder[k + 1]);
    MSFlexGrid1->setFocus();

    // Each command's failures end in its own message.
    const auto command = [this](QPushButton* button, void (Form_Korvane::*click)(), const char16_t* message) {
        connect(button, &QPushButton::clicked, this,
                [this, click, message] { RunTrapped(dialogs_, Translated(message), [&] { (this->*click)(); }); });
    };
    command(ComOpen, &Form_Korvane::ComOpen_Click, kOpenErrorMessage);
    command(ComSaveSettings, &Form_Korvane::ComSaveSettings_Click, kSettingsSaveErrorMessage);
    command(ComFillGrid, &Form_Korvane::ComFillGrid_Click, kFillGridErrorMessage);
    command(Com_Calculate, &Form_Korvane::Com_Calculate_Click, kNoValidDataMessage);
    command(ComSuggest, &Form_Korvane::ComSuggest_Click, kColumnEndErrorMessage);
    command(ComExport, &Form_Korvane::ComExport_Click, kExportErrorMessage);
    connect(MSFlexGrid1, &Grid::ExportRequested, this, [this] {
        RunTrapped(dialogs_, Translated(kExportErrorMessage), [this] { ComExport_Click(); });
    });

    // A larger window gives its extra height to the report box and the
    // record grid, half each; the controls between them move down with the
    // box, those at the right edge move right. On a screen too low for it
    // both give up height alike, down to some nine report lines and eight
    // records, and the buttons beside the grid move up and left with it.
    setAcceptDrops(true);
    resizeRules_.SetFloor(QSize(TwipsToPixels(1500), TwipsToPixels(2400)));
    const auto follow = [this](QWidget* widget, ResizeRules::Shares shares) { resizeRules_.Add(widget, shares); };
    follow(ComSaveSettings, {.moveX = 1});
    follow(TextRuler, {.growX = 1});
    follow(TextEdit, {.growX = 1, .growY = 0.5});
    for (int i = 1; i <= 2; ++i) {
        follow(&FrameCol(i), {.growY = 0.5, .keepLeft = true});
        follow(&TextCol(i), {.moveY = 0.5});
        follow(&HScrollCol(i), {.moveY = 0.5});
    }
    for (QWidget* w : std::initializer_list<QWidget*>{Label1, Label2, ComFillGrid})
        follow(w, {.moveY = 0.5});
    follow(MSFlexGrid1, {.moveY = 0.5, .growX = 1, .growY = 0.5});
    follow(Com_Calculate, {.moveX = 1, .moveY = 0.5});
    // The buttons added beside the window's own never clip their text.
    follow(ComSuggest, {.moveY = 0.5, .fitText = true});
    follow(ComExport, {.moveX = 1, .moveY = 0.5, .fitText = true});
    SetLeastSize(resizeRules_.LeastSize(DesignSize()));
    // Beside settings.ini in the user's folder, under the one name it has.
    RememberPlacement(QStringLiteral("Form_Korvane"), QString::fromStdU16String(facts_.userConfigDirectory.u16string()));
}

void Form_Korvane::resizeEvent(QResizeEvent* event)
{
    Form::resizeEvent(event);
    ApplyResizeRules();
}

// A new font or style can change the character width and the text area without any resize, which
// would leave the bars off their columns.
void Form_Korvane::changeEvent(QEvent* event)
{
    Form::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        ApplyResizeRules();
}

void Form_Korvane::ApplyResizeRules()
{
    resizeRules_.Apply(size() - DesignSize());
    SetRecordColumnWidths();
    ReplaceBars();
}

// The record grid's four columns share its width, as wide as it is.
void Form_Korvane::SetRecordColumnWidths()
{
    // 480 of the width is kept out of the columns: a Width of 8895 gives 8415 / 4 = 2103.75,
    // rounded to 2104. The divisor is fixed at 4 and must change if the column count does.
    for (int c = 0; c < MSFlexGrid1->model()->columnCount(); ++c)
        MSFlexGrid1->SetColWidth(c, RoundHalfEven32((static_cast<float>(MSFlexGrid1->Width()) - 480) / 4));
}

void Form_Korvane::Form_Load()
{
    RunTrapped(dialogs_, Translated(kStartUpErrorMessage), [this] { LoadWindow(); });
}

void Form_Korvane::LoadWindow()
{
    // One arg call fills all the places at once, so a percent sign and digit inside the title are
    // not taken for a place.
    SetCaption(ToText(
        tr("%1 v:%2.%3.%4").arg(ToQString(facts_.title), QString::number(facts_.major), QString::number(facts_.minor),
                                 QString::number(facts_.revision))));
    // The upper line has the tens digit over each tenth column: nine spaces, then 1 over column
    // 10. Both lines are 80 characters long, so they must be changed together.
    TextRuler->SetText(u"         1         2         3         4         5         6         7         8\r\n"
                       u"12345678901234567890123456789012345678901234567890123456789012345678901234567890");
    for (int i = 1; i <= 2; ++i)
        FrameCol(i).SetLeft(TextEdit->x() + TwipsToPixels(30));

    MSFlexGrid1->SetFixedCols(0);
    MSFlexGrid1->SetCols(4);
    MSFlexGrid1->SetFixedRows(1);
    // Leaves just the heading row; Fill Grid comes back to this state before it shows its records.
    MSFlexGrid1->SetRows(1);
    for (int c = 0; c < 4; ++c)
        MSFlexGrid1->SetTextMatrix(0, c, ToText(Translated(kRecordHeadings[c])));
    // Needed again although resizing does it too, because the four columns exist only from SetCols
    // on.
    SetRecordColumnWidths();

    const SettingsPlaces settings{facts_.directory, facts_.userConfigDirectory};
    // Without a file the defaults go in through the text boxes, and the return skips the clearing
    // of settingsChanged_ at the end.
    if (!SettingsFileExists(settings)) {
        dialogs_.Message(Translated(kNoSettingsFileMessage));
        TextCol(1).SetText(IntToText(kDefaultEnd1));
        TextCol(2).SetText(IntToText(kDefaultEnd2));
        return;
    }
    // The message keeps its words; the detail names the real file and why.
    const std::filesystem::path file = SettingsPath(*SettingsFolderToRead(settings));
    // A failure comes back as a reason to show and not as an exception. Each value goes in through
    // the scroll bar, so the marker handlers run as for a user's move.
    const auto failure = TryLoadColumnSettingsFile(
        file, [this](int index, std::int16_t value) {
            try {
                HScrollCol(index).SetValue(value);
            } catch (const ScrollBarValueRefused&) {
                // Turns the scroll bar's refusal into a conversion error that carries a reason fit
                // for the message's detail.
                throw ConversionError(kColumnEndOutsideReason);
            }
        });
    // Cleared last, since setting the scroll bars runs the change handlers; otherwise closing an
    // untouched window could ask to save. After a failure the flag stays as it is, and no marker
    // already moved is put back.
    if (!failure)
        settingsChanged_ = false;
    else
        dialogs_.Message(Translated(kSettingsLoadErrorMessage), FileDetail(file, *failure));
}

}  // namespace korvane
