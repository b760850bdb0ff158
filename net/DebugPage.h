// The debug server's web page (DebugPage.html, built into the program).
#pragma once

extern const char* const debugPage;
