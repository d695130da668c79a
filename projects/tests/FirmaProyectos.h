#pragma once
// The firm the projects' tests start from: own company 1 with branch 1 in pesos and point of sale 1
// numbering the projects' kinds; customers "CLI" and "OTRO" with a current account; the own
// company's financing defaults with day 10; the data module connected with session user 7.

#include "DtMod.h"
#include "DtModFinanciacion.h"
#include "Empresas.h"
#include "NvFirmaPrueba.h"
#include "RegistrarTesoreria.h"
#include "TiposComprobantes.h"

inline bool PrepararFirmaProyectos(NvFirmaPrueba& firma)
{
    firma.ejecutar("UPDATE Sucursales SET Moneda = 'P' WHERE Id_Sucursal = 1");
    firma.ejecutar("INSERT INTO PuntosDeVentas (Id_PtoVta, Id_Entidad, NroPtoVta) VALUES (1, 1, '0001')");
    for (const int tipo : { 39, 40, 42, 57, 93, 94, 121 })
        firma.ejecutar(QStringLiteral(
            "INSERT INTO NumeradoresComprobantes (Id_PtoVta, Tipo, ProximoNro) VALUES (1, %1, 1)")
                           .arg(tipo));
    firma.ejecutar(
        "INSERT INTO Empresas (Id_Entidad, Codigo, Nombre, Clase, CuentaCC, Divisa) VALUES "
        "(1, 'CLI', 'Cliente Proyecto', 'C', TRUE, 'P'), (1, 'OTRO', 'Otro Cliente', 'C', TRUE, 'P')");
    if (!firma.conectarDtMod() || !firma.activar(1, 1))
        return false;
    CreaDtModEmpresas();
    UsuarioActivo.IdUsuario = 7;
    LlenaTiposComprobantes(ConjuntosTiposComprobantes, 1, {});
    RegistrarTesoreria();
    if (!AseguraDatosFinanciacion())
        return false;
    firma.ejecutar("UPDATE DatosFinanciacion SET DiaVencimiento = 10");
    return true;
}
