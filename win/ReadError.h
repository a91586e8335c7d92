#pragma once

#include <QString>

class Prompter;

// Shows the exception being handled, raised while reading `file`, through the prompter in
// the editor's words: an XML syntax error with the file and its line, a format error (or
// a version over the cheat limit) with the node where, a file that cannot be opened with
// its path and reason, anything else in its own words. Call only inside a catch block.
void showReadError(Prompter& prompter, const QString& file);
