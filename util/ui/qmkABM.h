#pragma once
// The shared behaviour of the screens that edit one master record at a time: saving, cancelling,
// deleting, closing and moving through the browse list. A screen describes itself once in a TABM
// and its handlers call these routines with it. The record and the browse list are reached through
// two small interfaces; TABMTablaSql and TABMIndiceVista implement them over Qt's SQL models.

#include <QString>
#include <QVariant>
#include <functional>

class QAbstractButton;
class QDataWidgetMapper;
class QLineEdit;
class QAbstractSpinBox;
class QCheckBox;
class QSqlTableModel;
class QTableView;
class QWidget;

// The record being edited.
class TABMDatos {
public:
    virtual ~TABMDatos() = default;
    // Whether the record holds changes not yet saved.
    virtual bool modificado() const = 0;
    // Saves the changes; on failure the record keeps them and the call gives false.
    virtual bool grabar() = 0;
    // Drops the changes, back to the stored values.
    virtual void cancelar() = 0;
    virtual void editar() = 0;
    // Removes the row from its table.
    virtual bool borrar() = 0;
    virtual void cerrar() = 0;
    virtual QVariant valor(const QString& campo) const = 0;
    virtual void setValor(const QString& campo, const QVariant& valor) = 0;
};

// The browse list whose current row selects the record.
class TABMIndice {
public:
    virtual ~TABMIndice() = default;
    virtual void primero() = 0;
    virtual void anterior() = 0;
    virtual void siguiente() = 0;
    virtual void ultimo() = 0;
    virtual void refrescar() = 0;
    virtual bool localizar(const QString& codigo) = 0;
};

using TipoFuncNormalizarCodigo = std::function<QString(const QString&)>;

struct TABM {
    QWidget* ABMForm = nullptr;
    TABMIndice* ABMTablaIndex = nullptr;
    TABMDatos* ABMTabla = nullptr;
    qint32 ABMMaxLimitado = 0;
    QString ABMTablaIdEmpresaGral; // field name; empty: none
    quint16 ABMIdEmpresaGral = 0;
    QLineEdit* ABMDBEditCodigo = nullptr;
    QString ABMTablaCODIGO;
    quint8 ABMLongDelCodigo = 0;
    TipoFuncNormalizarCodigo ABMFuncNormalizarCodigo;
    QAbstractButton* ABMBitBtnBorrar = nullptr;
    QAbstractButton* ABMBitBtnGrabar = nullptr;
    QString ABMTablaIdEstado;
};

// Shown when a record is saved without code; the record stays in edition with its changes.
inline const QString kABMCodigoVacio = QStringLiteral("Debe ingresar el Código.");

void InicABM(TABM& abm, QWidget* form, TABMIndice* tablaIndex, TABMDatos* tabla, qint32 maxLimitado,
    const QString& tablaIdEmpresaGral, quint16 idEmpresaGral, QLineEdit* editCodigo,
    const QString& tablaCodigo, quint8 longDelCodigo, TipoFuncNormalizarCodigo normalizar,
    QAbstractButton* btnBorrar, QAbstractButton* btnGrabar, const QString& tablaIdEstado);
// Esc closes, Page Up / Down move to the previous / next row, with Ctrl to the first / last. True
// when the key was taken.
bool ABMFormKeyDown(TABM& abm, int tecla, Qt::KeyboardModifiers shift);
void ABMHabilitarGrabar(TABM& abm);
// Before the screen shows another record: a changed record is saved (after the question), dropped
// or kept. False when the user stays on the record.
bool ABMPuedeSalirDelRegistro(TABM& abm);
// False when there is nothing to save, when the record has no code (the user keeps editing) or when
// saving fails; otherwise the browse list is refreshed, placed on the code and the result is true.
bool ABMGrabar(TABM& abm, QWidget* sender = nullptr);
// Asks whether to save a changed record: Yes saves (the screen stays open when that fails), No
// drops the changes, Cancel keeps the screen open with them. True when the screen was closed.
bool ABMCerrar(TABM& abm);
// With confirmation, a physical delete or the state value written and saved.
bool ABMBorrar(TABM& abm, QWidget* sender, bool fisico, int estado);
void ABMDBEditCodigoEnter(TABM& abm, QWidget* sender);
void ABMAfterPost(TABM& abm);
void ABMAfterEdit(TABM& abm);
void ABMAfterCancel(TABM& abm);
// Decides whether a save goes on: true to save, false when it must not (see the .cpp).
bool ABMBeforePost(TABM& abm);
void ABMIndexAfterScroll(TABM& abm);
void ABMDataChange(TABM& abm);
// The editor's value (or the box's state) into the field named by the widget's "campo" property.
void ABMValidateEditChange(TABM abm, QAbstractSpinBox* editor);
void ABMCheckBoxClick(TABM abm, QCheckBox* caja);

// One row of a table model (OnManualSubmit), its editors bound by the mapper.
class TABMTablaSql : public TABMDatos {
public:
    TABMTablaSql(QSqlTableModel* modelo, QDataWidgetMapper* mapeo);
    bool modificado() const override;
    bool grabar() override;
    void cancelar() override;
    void editar() override;
    bool borrar() override;
    void cerrar() override;
    QVariant valor(const QString& campo) const override;
    void setValor(const QString& campo, const QVariant& valor) override;

private:
    QSqlTableModel* m_modelo;
    QDataWidgetMapper* m_mapeo;
};

// The browse grid: moves its current row; locates the code in the column of that field.
class TABMIndiceVista : public TABMIndice {
public:
    TABMIndiceVista(QTableView* vista, const QString& campoCodigo);
    void primero() override;
    void anterior() override;
    void siguiente() override;
    void ultimo() override;
    void refrescar() override;
    bool localizar(const QString& codigo) override;

private:
    void irA(int fila);
    QTableView* m_vista;
    QString m_campoCodigo;
};
