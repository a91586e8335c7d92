#pragma once

class CCodeInputView;
class Prompter;

// What the user typed into the cheat pane and has not applied yet. Every command that would
// lose or pass over it settles it here first, with one question: はい applies it (a code
// that is not valid is reported and the input stays), いいえ drops it, キャンセル keeps it
// and stops the command.
class PendingInput {
public:
    PendingInput(CCodeInputView& pane, Prompter& prompter) : pane_(pane), prompter_(prompter) {}

    bool exists() const;
    // True when no input is left pending: there was none, or the user's answer settled it.
    bool settle();
    // Applies the input without asking; false, with the reason shown, when it is not valid.
    bool apply();
    // Drops what is left of it.
    void drop();
    // While an apply runs: the cheat edit it makes asks nothing more.
    bool applying() const { return applying_; }

private:
    CCodeInputView& pane_;
    Prompter& prompter_;
    bool applying_ = false;
};
