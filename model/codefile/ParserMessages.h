#pragma once

namespace model {

// The XML parser's texts in our words, in the user's language (the one place they are
// translated): "unexpected end of data" is "データが途中で終わっています". A text the
// table does not know is given as it is.
const char* parserMessage(const char* parserText);

} // namespace model
