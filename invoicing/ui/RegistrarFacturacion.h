#pragma once
// The document editor's composition: the slots it fills and its own window layer handed to the core.

void RegistrarFacturacion();
