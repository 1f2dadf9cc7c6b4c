#pragma once

#include <QString>

class TfTavimo;

// Playing the window as a student would, through its controls.

// Sets the answer controls to an answer the window should judge right.
// Returns false when the table allows no such answer (e.g. a name that the
// list does not offer).
bool giveRightAnswer(TfTavimo &window);
// Sets the answer controls to an answer that must be judged wrong; false when
// none can be given.
bool giveWrongAnswer(TfTavimo &window);

QString actionCaption(const TfTavimo &window);
void clickAction(TfTavimo &window);
