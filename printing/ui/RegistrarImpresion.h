#pragma once

// Fills the slots of earlier subsystems that document printing serves and registers its entries.
void RegistrarImpresion();
