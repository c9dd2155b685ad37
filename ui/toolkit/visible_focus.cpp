// SPDX-License-Identifier: GPL-3.0-or-later
#include "visible_focus.h"

#include <QApplication>
#include <QEvent>
#include <QPainter>
#include <QStyleOption>
#include <QWidget>

namespace korvane {

namespace {

// How much of the highlight colour a selection keeps without the focus.
constexpr double kInactiveShare = 0.35;

QColor Mixed(const QColor& over, const QColor& under, double share)
{
    return QColor::fromRgbF(static_cast<float>(over.redF() * share + under.redF() * (1 - share)),
                            static_cast<float>(over.greenF() * share + under.greenF() * (1 - share)),
                            static_cast<float>(over.blueF() * share + under.blueF() * (1 - share)));
}

void DrawFocusFrame(const QStyleOption& option, QPainter& painter)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(option.palette.color(QPalette::Active, QPalette::Highlight), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(option.rect.adjusted(0, 0, -1, -1));
    painter.restore();
}

}  // namespace

VisibleFocusStyle::VisibleFocusStyle(const QString& key) : QProxyStyle(key) {}

bool VisibleFocusStyle::eventFilter(QObject* watched, QEvent* event)
{
    // Each window behaves as one reached by keyboard, so the style draws
    // its focus marks also where a click or the window's opening put it.
    if (event->type() == QEvent::FocusIn && watched->isWidgetType())
        static_cast<QWidget*>(watched)->window()->setAttribute(Qt::WA_KeyboardFocusChange);
    return QProxyStyle::eventFilter(watched, event);
}

void VisibleFocusStyle::polish(QPalette& palette)
{
    QProxyStyle::polish(palette);
    // A view without the focus draws its selection in the inactive colours.
    const QColor highlight = palette.color(QPalette::Active, QPalette::Highlight);
    if (palette.color(QPalette::Inactive, QPalette::Highlight) != highlight)
        return;
    palette.setColor(QPalette::Inactive, QPalette::Highlight,
                     Mixed(highlight, palette.color(QPalette::Inactive, QPalette::Base), kInactiveShare));
    palette.setColor(QPalette::Inactive, QPalette::HighlightedText, palette.color(QPalette::Inactive, QPalette::Text));
}

void VisibleFocusStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                      const QWidget* widget) const
{
    if (element == PE_FrameFocusRect && option && painter) {
        DrawFocusFrame(*option, *painter);
        return;
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

void VisibleFocusStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                           QPainter* painter, const QWidget* widget) const
{
    QProxyStyle::drawComplexControl(control, option, painter, widget);
    // A scroll bar draws no focus of its own.
    if (control == CC_ScrollBar && option && painter && (option->state & State_HasFocus))
        DrawFocusFrame(*option, *painter);
}

void ShowTheFocusEverywhere()
{
    auto* style = new VisibleFocusStyle(QApplication::style()->name());
    QApplication::setStyle(style);
    qApp->installEventFilter(style);
}

}  // namespace korvane
