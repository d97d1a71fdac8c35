// The interface language at start-up.
#pragma once

// Loads the shared translator with ":/translations/cn.qm" when the stored
// language is "ZH" (language type 1), else ":/translations/en.qm" (type 0).
// Installing the translator is the caller's step.
void setLanguage();
