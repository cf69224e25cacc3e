#pragma once

// Registers the factory of every tool that is built with the canvas's tool
// table (tools/DisplayTools.h). Called once at start-up, before the first
// canvas is made, and by tests that need the full set of tools.
void RegisterStandardTools();
