#pragma once

// Named points where a test makes the process die at once (SIGKILL), the way a power cut or a
// killed desktop would, to prove that the journal leaves enough on disk to finish or undo the
// operation. Inert unless NURIDOC_FAULT_POINT names the point ("name" or "name:N" for its Nth
// passing); nothing in production sets it.
namespace FaultPoint {

void reach(const char* name);

} // namespace FaultPoint
