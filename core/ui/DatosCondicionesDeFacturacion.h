#pragma once
// "Condiciones De Facturación": the active branch's invoicing options and two of the own
// company's. Changes are saved only on OK, and only the options changed here.

int AbrirDatosCondicionesDeFacturacion();
