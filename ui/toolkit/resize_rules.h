// SPDX-License-Identifier: GPL-3.0-or-later
// How the widgets of a window follow it when it grows past its design
// size: each moves and grows by a share of the extra width and height.
// A window may also be made smaller, by no more than a floor it gives:
// the same shares then shrink the widgets and move them back.
// Widgets are taken at their design geometry when they are added.
#pragma once

#include <QPointer>
#include <QSize>
#include <QWidget>

#include <vector>

namespace korvane {

class ResizeRules {
public:
    struct Shares {
        double moveX = 0, moveY = 0, growX = 0, growY = 0;
        bool keepLeft = false;  // the widget's left edge is set elsewhere
        // The widget is never narrower than its text needs in the font it
        // has: it widens to the right, or to the left when it follows the
        // window's right edge.
        bool fitText = false;
    };

    void Add(QWidget* widget, Shares shares) { rules_.push_back({widget, widget->geometry(), shares}); }

    // The most width and height the window may lose below its design size
    // with every widget still whole; none unless given.
    void SetFloor(QSize floor) { floor_ = floor.expandedTo(QSize(0, 0)); }
    // The least size of a window designed at `design`.
    QSize LeastSize(QSize design) const { return design - floor_; }

    // Lays the widgets out for `extra` pixels beyond the design size, or
    // below it where negative, though never past the floor.
    void Apply(QSize extra) const
    {
        extra = extra.expandedTo(QSize(-floor_.width(), -floor_.height()));
        for (const Rule& rule : rules_) {
            if (!rule.widget)
                continue;
            const Shares& s = rule.shares;
            QRect r = rule.design.translated(static_cast<int>(s.moveX * extra.width()),
                                             static_cast<int>(s.moveY * extra.height()));
            r.setSize(r.size() + QSize(static_cast<int>(s.growX * extra.width()), static_cast<int>(s.growY * extra.height())));
            if (s.keepLeft)
                r.moveLeft(rule.widget->x());
            if (s.fitText && rule.widget->sizeHint().width() > r.width()) {
                const int right = r.right();
                r.setWidth(rule.widget->sizeHint().width());
                if (s.moveX > 0)
                    r.moveRight(right);
            }
            rule.widget->setGeometry(r);
        }
    }

private:
    struct Rule {
        QPointer<QWidget> widget;
        QRect design;
        Shares shares;
    };
    std::vector<Rule> rules_;
    QSize floor_{0, 0};
};

}  // namespace korvane
