// Code run where folder permissions hold: as root (who may write anywhere), in a child
// process that has become user "nobody".
#pragma once

#include <functional>
#include <string>

// The child's exit code: what `body` returns, or -1 when it did not end normally.
int run_unprivileged(const std::function<int()>& body);
// In the child, before anything else: the user nobody, when the process is root.
void drop_privileges();
// Lets nobody reach and write `directory` (and reach every folder above it up to /tmp).
void open_to_nobody(const std::string& directory);
