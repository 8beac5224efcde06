#pragma once

#include <QString>

namespace ts {

// Where a station keeps its settings files, templates and pictures. A copy
// of the program unpacked into a folder its operator owns keeps them beside
// the program, as stations always have. A program installed where its
// operator cannot write (a package under /usr) keeps them in a folder of
// the operator's own, filled on the first start with the files the program
// folder ships; a file already there is never overwritten, so what the
// station changed stays. Gives the folder to use; on a failure to make or
// fill the user's folder it gives the program folder and says why in
// *problem.
QString stationFolder(const QString& programFolder, bool programFolderWritable, const QString& userFolder,
                      QString* problem);

} // namespace ts
