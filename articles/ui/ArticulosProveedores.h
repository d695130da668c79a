#pragma once
// Suppliers of an article and their codes: the suppliers tab the article master screen embeds, the
// supplier-code search "Ingrese Código de Empresa" that finds an article from a supplier's code,
// and the picker of one of an article's supplier codes.

#include "Registros.h"
#include "RegistrosArticulos.h"

#include <QWidget>

class QGroupBox;
class QPushButton;
class QSqlQueryModel;
class QTableView;

// The suppliers tab. It follows the article given with setArticulo.
class TWidArticulosProveedores : public QWidget {
public:
    explicit TWidArticulosProveedores(QWidget* padre = nullptr);

    // The article shown (id 0: none) and its own code, written with each new row.
    void setArticulo(qint64 idArticulo, const QString& codigo);
    // "&Nuevo": links a supplier chosen with the company picker (class 'P').
    void nuevoProveedor();
    // "&Nuevo Código": a code of the current supplier, asked with the one-line dialog.
    void nuevoCodigo();
    // "&Elimina" of the codes list, and "&Eliminar" of the supplier, each after its question.
    void eliminarCodigo();
    void eliminarProveedor();
    // The steps after the pickers, for callers that already hold the choice.
    bool agregarProveedor(qint64 idProveedor);
    bool agregarCodigo(const QString& codigo);

    int cantidadProveedores() const;
    int cantidadCodigos() const;
    void irAProveedor(int fila);
    QString codigoActual() const;

private:
    void reabrirProveedores();
    void reabrirCodigos();
    qint64 proveedorActual() const;

    qint64 m_idArticulo = 0;
    QString m_codigo;
    QSqlQueryModel* m_proveedores;
    QSqlQueryModel* m_codigos;
    QTableView* m_listaProveedores;
    QTableView* m_listaCodigos;
    QGroupBox* m_grupoCodigos;
    QPushButton* m_nuevoCodigo;
    QPushButton* m_eliminaCodigo;
    QPushButton* m_eliminaProveedor;
};

// Finds an article from a supplier's code. An empty caption gives "Ingrese Código de Empresa". On
// OK the company and the article found are copied into the caller's records; Aux is set to 0.
// Returns the modal result.
int AbrirArticulosCodigoProveedor(const QString& Caption, TREmpresa& Emp, TRArticulo& Art, int& Aux);
// Lets the user pick one of the article's supplier codes; on OK Codigo holds it. 0 without showing
// anything for article 0, an article that cannot be read or one without suppliers.
int AbrirArticulosCodigoProveedorMuestra(qint64 Id_Articulo, QString& Codigo);
