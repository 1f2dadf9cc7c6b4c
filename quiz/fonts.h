#pragma once

#include <QStringList>

// The faces the window asks for, in order: Arial's metrics, for which the
// layout's lefts leave room. Wider faces make neighbouring options overlap
// and long questions run off the window.
QStringList arialMetricFamilies();

// Where none of them is installed (a minimal system, the browser), adds the
// copy of Liberation Sans that the program carries.
void ensureArialMetricFace();
