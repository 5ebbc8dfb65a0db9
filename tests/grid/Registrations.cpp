// This program's own test classes.

#include "GridCanvas.h"
#include "GridFixtures.h"

// Registers the grid tests' own classes with the VM under dotted Java-style names, each paired
// with the dotted name of the class it extends.
VM_REGISTER_CLASS(gridtest::Probe, "gridtest.Probe", "tq.Paintable", 0);
VM_REGISTER_CLASS(gridtest::BlitCounter, "gridtest.BlitCounter", "javax.microedition.lcdui.Graphics", 0);
VM_REGISTER_CLASS(gridtest::BlinkingPlayer, "gridtest.BlinkingPlayer", "tq.AnimPlayer", 0);
// Its superclass is the engine tests' probe canvas, whose tick and paint hooks the scrolling
// canvas test sets.
VM_REGISTER_CLASS(gridtest::GridCanvas, "gridtest.GridCanvas", "enginetest.ProbeCanvas", 0);
