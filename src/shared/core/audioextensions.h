// The file name extensions the program reads audio from: the one list the source list, the
// open dialog and the command line's help all take them from.
#pragma once

#include <QStringList>

// The extensions a dropped or named file may have, lower case, in this order.
const QStringList& SupportedExtensions();
