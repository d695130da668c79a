#pragma once
// Connects the fiscal and electronic-invoicing subsystem to the program.
void RegistrarFiscal();
