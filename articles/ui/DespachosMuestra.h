#pragma once
// "Despachos disponibles": the customs dispatch browser and picker, and the dispatch form "ABM de
// Despachos" on a stored dispatch or, from the document editor, on the draft's import data.

#include "DespachosDatos.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStandardItemModel;
class QTableView;

class TFrmDespachosABM : public QDialog {
public:
    // idCompTmp 0: the stored dispatch idDespacho (0 for a new one); otherwise the draft's row.
    TFrmDespachosABM(int idDespacho, qint64 idCompTmp, QWidget* padre = nullptr);

    bool ok() const { return m_ok; }
    const TRDespacho& despacho() const { return m_d; }
    bool aceptar();
    void borrar();
    void elegirDivisa(int indice);

    QLineEdit* editDespacho() const { return m_nro; }
    QComboBox* comboDivisa() const { return m_divisa; }
    QDoubleSpinBox* editCotizacion() const { return m_cotizacion; }
    QComboBox* comboVia() const { return m_via; }
    QComboBox* comboOrigen() const { return m_origen; }
    QPushButton* botonBorrar() const { return m_borrar; }

private:
    void mostrar();
    void leerCampos(TRDespacho& d, qint64& idAduana) const;

    qint64 m_idCompTmp;
    bool m_ok = true;
    TRDespacho m_d;
    qint64 m_idAduana = 0;
    TRDespacho m_original;
    qint64 m_idAduanaOriginal = 0;
    QLineEdit* m_nro;
    QDateEdit* m_oficializacion;
    QComboBox* m_via;
    QComboBox* m_aduana;
    QComboBox* m_divisa;
    QDoubleSpinBox* m_cotizacion;
    QComboBox* m_origen;
    QComboBox* m_proveedor;
    QComboBox* m_despachante;
    QPushButton* m_borrar;
};

class TFrmDespachosMuestra : public QDialog {
public:
    TFrmDespachosMuestra(const QString& titulo, int idArticulo, QWidget* padre = nullptr);

    // Lists with the search box's text, then empties the box.
    void buscar();
    void setArticulo(int idArticulo);
    int idActual() const;
    bool soloActivos() const;
    int filas() const;

    QLineEdit* editBusqueda() const { return m_busqueda; }
    QCheckBox* casillaActivos() const { return m_activos; }
    QTableView* grilla() const { return m_grilla; }
    QLabel* estado() const { return m_estado; }

    static constexpr int kMercadoInterno = 12;

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void editar(int idDespacho);
    void mostrarFilas(const QList<TFilaDespacho>& filas);

    int m_idArticulo;
    QLineEdit* m_busqueda;
    QLineEdit* m_articulo;
    QCheckBox* m_activos;
    QStandardItemModel* m_modelo;
    QTableView* m_grilla;
    QLabel* m_estado;
};

// Returns the modal result: OK with the chosen id, 12 for domestic goods (F7) and cancel, both
// with id 0; 0 without showing when there is nothing to list.
int AbrirDespachosMuestra(const QString& Titulo, bool PorArticulo, int IdArticulo, int& IdDespacho);
// On OK IdDespacho is the saved dispatch, else 0.
int EditarDespacho(int& IdDespacho);
// The draft's import data of the document editor; 0 when the draft has none.
int AbrirDespachosABM(qint64 IdCompTmp);
