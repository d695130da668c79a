#pragma once
// What the three history tools share: an article or a company named by its code (or found
// with "&Buscar"), the dialog frame with "&Aceptar [F2]", "&Cancelar" and the status line, and
// the category list.

#include "Registros.h"
#include "RegistrosArticulos.h"

#include <QDialog>
#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

// A code box, "&Buscar" and the name found. Leaving a non-empty code box reads the record; the
// status line says when it does not exist and the focus returns to the box.
class CampoRegistroHistorico : public QWidget {
public:
    enum class Clase { Articulo, Empresa };
    CampoRegistroHistorico(
        Clase clase, const QString& tituloBusqueda, QLabel* estado, QWidget* padre = nullptr);

    bool encontrado() const { return m_encontrado; }
    const TRArticulo& articulo() const { return m_articulo; }
    const TREmpresa& empresa() const { return m_empresa; }
    QLineEdit* codigo() const { return m_codigo; }
    QPushButton* buscar() const { return m_buscar; }
    // Called whenever the record was found or lost.
    std::function<void()> alCambiar;
    // Runs the search (the button, F3).
    void abrirBusqueda();

private:
    void leer();
    void mostrar(bool encontrado);

    Clase m_clase;
    QString m_tituloBusqueda;
    QLabel* m_estado;
    QLineEdit* m_codigo;
    QPushButton* m_buscar;
    QLineEdit* m_nombre;
    TRArticulo m_articulo;
    TREmpresa m_empresa;
    bool m_encontrado = false;
    QString m_leido;
};

// The frame: the body goes into cuerpo(); "&Aceptar [F2]" starts disabled and runs ejecutar,
// which answers whether to close with OK; F2 does the same while the button is enabled; Esc and
// "&Cancelar" close with Cancel.
class DialogoHistoricos : public QDialog {
public:
    DialogoHistoricos(const QString& nombre, const QString& titulo);

    QVBoxLayout* cuerpo() const { return m_cuerpo; }
    QPushButton* aceptar() const { return m_aceptar; }
    QLabel* estado() const { return m_estado; }
    std::function<bool()> ejecutar;

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void intentar();

    QVBoxLayout* m_cuerpo;
    QPushButton* m_aceptar;
    QLabel* m_estado;
};

// Fills the combo with every active category (code and name; the code as data), none chosen.
void LlenarRubros(QComboBox* combo);
