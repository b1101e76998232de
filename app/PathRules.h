#pragma once
// The path rules of the window's file dialogs, with "/" as the only separator.
#include <QString>

namespace tornaline {

// Everything up to and including the last "/"; empty when the path holds none.
QString FolderPart(const QString &Path);

// A dialog's initial folder from a folder text: one trailing "/" is dropped, except from "/"
// itself, so "/home/pat/cnc/" opens as "/home/pat/cnc" and the root stays the root.
QString InitialFolder(const QString &Folder);

// The output name offered for a chosen input: "part.nc" becomes "part Profile.nc".
QString DefaultOutputPath(const QString &InputPath);

} // namespace tornaline
