// What a message may say about a database target. A PostgreSQL connection text may carry a password, also
// where it is misspelt or malformed: messages name a server by its host, port, database and user only, and a
// client library's message loses whatever in it may be part of a password.
#pragma once

#include "host/rtl/SysUtils.h"

// An SQLite file as its path, a server as "PostgreSQL host h, port p, database d, user u" (the parts the text
// gives), each value escaped and cut as any echoed value.
FISHOST_API String DescribeTarget(const String& target);

// The message with "***" in place of every quoted token that may be part of a password of the target (a
// password's value, the value of a misspelt key, a stray word, a URI's user information past the user) and of
// every such text itself.
FISHOST_API String ScrubTargetSecrets(const String& message, const String& target);
