#pragma once

#include <QStringList>

// The faces the window asks for, in order: Arial's metrics, for which the
// layout's lefts leave room. Wider faces make neighbouring options overlap
// and long questions run off the window. The last is the one the program
// carries.
QStringList arialMetricFamilies();

// The program's own part of Liberation Sans, renamed, and its regular and
// bold faces among the program's resources.
QString carriedFamily();
QStringList carriedFaceFiles();

// Where none of the others is installed (a minimal system, the browser),
// adds the faces that the program carries.
void ensureArialMetricFace();
