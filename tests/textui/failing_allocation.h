// Makes a later nothrow array allocation fail, as on a machine whose heap has run out.
#pragma once

// The n-th nothrow `new[]` from now returns null (1 = the next one); 0 lets all succeed.
void fail_nothrow_allocation(int n);
