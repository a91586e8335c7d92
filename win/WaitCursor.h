#pragma once

#include <QApplication>

// Shows the wait cursor for as long as it lives.
class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

// While the user is asked something, the normal cursor, even where a wait cursor is up:
// the program waits for the user, not the other way round.
class PromptCursor {
public:
    PromptCursor() : overridden_(QApplication::overrideCursor() != nullptr)
    {
        if (overridden_)
            QApplication::setOverrideCursor(Qt::ArrowCursor);
    }
    PromptCursor(const PromptCursor&) = delete;
    PromptCursor& operator=(const PromptCursor&) = delete;
    ~PromptCursor()
    {
        if (overridden_)
            QApplication::restoreOverrideCursor();
    }

private:
    const bool overridden_;
};
