#pragma once

class DiagramView;

// The tests' build of the library only: the frame drawn the plain way, one
// glutSolidSphere per node and one GL_LINES batch per edge, for the view tests
// to compare with what DiagramView::draw drew.
void drawDiagramElementByElement(DiagramView& view);
