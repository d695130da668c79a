#include "RegistrarTodo.h"

#include "RegistrarArticulos.h"
#include "RegistrarComprobantes.h"
#include "RegistrarCore.h"
#include "RegistrarEmpresas.h"
#include "RegistrarTesoreria.h"
#include "RegistrarUtil.h"

void RegistrarTodo()
{
    RegistrarUtil();
    RegistrarCore();
    RegistrarEmpresas();
    RegistrarArticulos();
    RegistrarComprobantes();
    RegistrarTesoreria();
}
