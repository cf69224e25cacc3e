#pragma once

// What the platform layer and the model need before any window exists: the
// break handler, the render buffers' copy into windows, the canvas's edit
// marks, the catalog's texts, the object editors, the standard tools and the
// GTK backend. Called once, early; the program and the benchmarks that run
// it whole share it.
void ConnectProgramServices();
