// The TLS library is large and only https requests need it: the session lives in a module of
// its own, loaded the first time a session is made, not when the engine starts.
#pragma once

#include <memory>
#include <string>

#include "net/ITlsSession.h"

// A new session; null when the TLS module cannot be loaded, with `error` saying why (also said
// once on standard error).
std::unique_ptr<ITlsSession> CreateTlsSession(std::string& error);
