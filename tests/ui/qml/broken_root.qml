// A root file whose object cannot be created: it names a type that does not exist.
import QtQuick 2.15

NoSuchRootType {
}
