// The screens of the definition file's [UseTask] section: one placeholder
// screen per key, with a reference to each listed task that [Task] knows, so
// that those tasks are linked and counted as running on that screen.
#pragma once

class KoLinkRun;

// Adds the placeholders and task references to the link (AddDefScreens).
void KoAddDefScreens(KoLinkRun& run);
