-- The shop's package: collections, BULK COLLECT and FORALL.
create or replace package plom.shop_pkg is
  type id_list is table of number index by pls_integer;
  procedure mark_paid(p_customer in varchar2);
  function open_amount(p_city in varchar2) return number;
  procedure ship_all;
end shop_pkg;
/
create or replace package body plom.shop_pkg is
  procedure mark_paid(p_customer in varchar2) is
    ids id_list;
  begin
    select o.id bulk collect into ids
      from plom.shop_orders o join plom.shop_customers c on c.id = o.customer_id
     where c.name = p_customer and o.status = 'NEW'
     order by o.id;
    forall i in 1 .. ids.count
      update plom.shop_orders set status = 'PAID' where id = ids(i);
  end mark_paid;

  function open_amount(p_city in varchar2) return number is
    type amount_list is table of plom.shop_orders.amount%type;
    amounts amount_list;
    total number := 0;
  begin
    select o.amount bulk collect into amounts
      from plom.shop_orders o join plom.shop_customers c on c.id = o.customer_id
     where c.city = p_city and o.status <> 'SHIPPED';
    for i in 1 .. amounts.count loop
      total := total + amounts(i);
    end loop;
    return total;
  end open_amount;

  procedure ship_all is
    cursor paid is select id from plom.shop_orders where status = 'PAID' order by id;
    batch id_list;
  begin
    open paid;
    loop
      fetch paid bulk collect into batch limit 2;
      exit when batch.count = 0;
      forall i in indices of batch
        update plom.shop_orders set status = 'SHIPPED' where id = batch(i);
    end loop;
    close paid;
  end ship_all;
end shop_pkg;
/
